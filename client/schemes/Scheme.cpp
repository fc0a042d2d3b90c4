/*
 * Keeps a scheme's items and settings in memory and moves them to and from a file of named, typed
 * entries. The scheme owns its items in one vector; the draw order and the hot spots depend on
 * positions in it, so DeleteItem tells both about a removal. Loading runs in a fixed order:
 * version check, independent items, texts and hot spots, then settings, whose draw order finds
 * items by name. Saving writes the fields of each entry in the order loading reads them. A file
 * that needs a later version or holds too many items ends the load with a thrown CString.
 */
#include "schemes/Scheme.h"

#include "schemes/SchemeCommand.h"
#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeFileReader.h"
#include "schemes/SchemeFileWriter.h"
#include "schemes/SchemeFont.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeURL.h"
#include "windows/RgbImage.h"

#include <atomic>


namespace {

constexpr const char* kCreator = "Orvanne Kestrin 1.5";
// The highest MinVersion that Load accepts: a file asking for 1 loads, one asking for 2 is
// refused.
constexpr int kReaderVersion = 1;

void WriteNumber(SchemeFileWriter& file, const char* name, int value)
{
    SchemeEntryWriter out;
    out.Int(value);
    out.WriteTo(file, name, "NUMBER");
}

std::vector<CString> ReadList(SchemeEntryReader& in)
{
    // The count is checked against the bytes left before memory is reserved, so a damaged count
    // cannot ask for a huge list: with 10 bytes left, 11 is refused.
    const int count = in.Int();
    // Every mask takes at least its NUL.
    if (count < 0 || DWORD(count) > in.Left())
        SchemeEntryReader::Corrupt();
    std::vector<CString> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.push_back(in.String());
    return list;
}

void WriteList(SchemeEntryWriter& out, const std::vector<CString>& list)
{
    out.Int(int(list.size()));
    for (const CString& mask : list)
        out.String(mask);
}

}  // namespace

// A new scheme has its text font from the start, because GetFont, Save and Assign use it without a
// null test.
CScheme::CScheme() : m_textFont(std::make_unique<CSchemeFont>("Text", this)) {}

// If Load throws, no scheme comes into being, and the items read so far are freed with the
// members.
CScheme::CScheme(LPCTSTR path)
{
    const SchemeFileReader file(path);
    Load(file);
}

CScheme::CScheme(const CScheme& other)
{
    Assign(other);
}

CScheme::~CScheme() = default;

// The counter is atomic, so schemes assigned on different threads get different numbers.
std::uint64_t CScheme::NextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void CScheme::Assign(const CScheme& other)
{
    // Assigning a scheme to itself would otherwise clear the very items it is about to copy.
    if (this == &other)
        return;
    m_serial = NextSerial();
    m_items.clear();
    // Items are copied, not shared, and each copy is given this scheme as its own. Their order is
    // kept, so an index means the same item in both schemes.
    for (const auto& item : other.m_items)
        m_items.emplace_back(item->Copy(this));
    m_drawOrder.CopyFrom(other.m_drawOrder);
    m_colourMap = other.m_colourMap;
    m_textFont.reset(static_cast<CSchemeFont*>(other.m_textFont->Copy(this)));
    m_margins = other.m_margins;
    m_usage = other.m_usage;
    m_background = other.m_background;
}

// The index is not checked as in GetItem; it must lie between 0 and GetItemCount() - 1.
const CString& CScheme::ItemName(int index) const
{
    return m_items[index]->GetName();
}

// Takes ownership even on failure: when the scheme is full the item is deleted on return, so the
// caller must not touch it after FALSE.
BOOL CScheme::AddItem(CSchemeItem* item)
{
    std::unique_ptr<CSchemeItem> owned(item);
    if (GetItemCount() >= MaxItems) {
        ReportBug(__FILE__, __LINE__);
        return FALSE;
    }
    m_items.push_back(std::move(owned));
    return TRUE;
}

void CScheme::DeleteItem(CSchemeItem* item)
{
    int index = 0;
    while (index < GetItemCount() && m_items[index].get() != item)
        ++index;
    if (index == GetItemCount()) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    // This destroys the item, so the caller's pointer is dead afterwards. Later items move down by
    // one: removing index 2 of 5 turns 3 and 4 into 2 and 3, and hot spots and draw order are told
    // so that they can follow.
    m_items.erase(m_items.begin() + index);
    for (const auto& other : m_items) {
        if (auto* hotspot = dynamic_cast<CSchemeHotspot*>(other.get()))
            hotspot->ItemRemoved(index);
    }
    m_drawOrder.ItemRemoved(index);
}

CSchemeItem* CScheme::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount()) {
        ReportBug(__FILE__, __LINE__);
        return nullptr;
    }
    return m_items[index].get();
}

// Null means either an index out of range, which GetItem also reports as a bug, or an item that is
// not a sound.
CSchemeSound* CScheme::GetSound(int index) const
{
    return dynamic_cast<CSchemeSound*>(GetItem(index));
}

// Returns the first match, so with duplicate names the later items cannot be reached this way; -1
// means none.
int CScheme::FindItem(const CString& name) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (ItemName(i) == name)
            return i;
    }
    return -1;
}

// Styles run from 0 to 4; any other is reported and drawn as style 0, so the caller still gets a
// font.
GlyphFont* CScheme::GetFont(int style) const
{
    if (style < 0 || style > 4) {
        ReportBug(__FILE__, __LINE__);
        style = 0;
    }
    return m_textFont->GetVariant(style);
}

void CScheme::Draw(RgbImage& target, const CSchemeHotspot* hover, BOOL mouseDown, int width, int height,
                   int xOffset, int yOffset) const
{
    if (target.GetWidth() <= 0 || target.GetHeight() <= 0)
        return;
    target.Fill(0, 0, target.GetWidth(), target.GetHeight(), m_background);
    // Items are painted in draw order over the background, so a later position covers an earlier
    // one. Positions without a drawable are skipped.
    for (int position = 0; position < m_drawOrder.GetCount(); ++position) {
        if (const CSchemeDrawable* item = m_drawOrder.GetItem(position))
            item->Draw(target, hover, mouseDown, width, height, xOffset, yOffset);
    }
}

void CScheme::Save(LPCTSTR path) const
{
    // The writer is told the number of entries beforehand. The 9 are the two versions, the
    // creator, colour map, draw order, usage, margins, text font and background; an entry added
    // below must raise it.
    SchemeFileWriter file(path, GetItemCount() + 9);
    WriteNumber(file, "MinVersion", 1);
    WriteNumber(file, "ThisVersion", 1);
    SchemeEntryWriter creator;
    creator.String(kCreator);
    creator.WriteTo(file, "CreatorSoftware", "STRING");
    // Hot spots last, as loading puts them after what they name: an item the
    // editor added after a hot spot (a new action) then loads in the order it
    // is written, and the file saves again to the same bytes.
    for (const bool hotspots : {false, true}) {
        for (const auto& item : m_items) {
            if ((dynamic_cast<const CSchemeHotspot*>(item.get()) != nullptr) == hotspots)
                item->Write(file);
        }
    }

    SchemeEntryWriter colours;
    for (int i = 0; i < 16; ++i)
        colours.U32(m_colourMap.GetColour(i));
    colours.WriteTo(file, "ColourMap", "COLOURMAP");

    // The order is stored by name because indexes do not survive saving: with a hot spot at 0 and
    // an image at 1, the image is written first and loads as 0.
    SchemeEntryWriter order;
    order.Int(m_drawOrder.GetCount());
    for (int position = 0; position < m_drawOrder.GetCount(); ++position)
        order.Name(ItemName(m_drawOrder.GetIndex(position)));
    order.WriteTo(file, "DrawOrder", "DRAWORDER");

    // The four lists carry no labels, so LoadSettings must read them back in this same order.
    SchemeEntryWriter usage;
    WriteList(usage, m_usage.m_channels);
    WriteList(usage, m_usage.m_nicks);
    WriteList(usage, m_usage.m_windows);
    WriteList(usage, m_usage.m_servers);
    usage.WriteTo(file, "Usage", "USAGE");

    SchemeEntryWriter margins;
    margins.Placement(m_margins.GetTopLeft());
    margins.Placement(m_margins.GetBottomRight());
    margins.Int(m_margins.GetExtraValue1());
    margins.Int(m_margins.GetExtraValue2());
    margins.WriteTo(file, "Text", "MARGINS");

    m_textFont->Write(file);

    SchemeEntryWriter background;
    background.U32(m_background);
    background.WriteTo(file, "Background", "COLOUR");
    file.Close();
}

void CScheme::Load(const SchemeFileReader& file)
{
    // A newer writer's entries may not read as this version expects them, so
    // its version is the first thing to know.
    for (int i = 0; i < file.GetCount(); ++i) {
        if (file.GetType(i) == "NUMBER" && file.GetName(i) == "MinVersion") {
            // The check comes before any item is built. A file without a MinVersion entry passes.
            if (SchemeEntryReader(file.GetData(i), file.GetLength(i)).Int() > kReaderVersion)
                throw CString("Scheme file requires a later version of the system.");
        }
    }
    // The settings come last because the draw order looks up its names among the items loaded by
    // then.
    LoadItems(file, 1);
    LoadItems(file, 2);
    LoadSettings(file);
    // Every file the program writes has a text font; the pane needs one.
    if (!m_textFont)
        m_textFont = std::make_unique<CSchemeFont>("Text", this);
}

// Items that refer to nothing come first, so that hot spots find them.
void CScheme::LoadItems(const SchemeFileReader& file, int pass)
{
    for (int i = 0; i < file.GetCount(); ++i) {
        const CString type = file.GetType(i);
        const CString name = file.GetName(i);
        const BYTE* data = file.GetData(i);
        const DWORD length = file.GetLength(i);
        std::unique_ptr<CSchemeItem> item;
        // The font named "Text" goes to m_textFont and not into the list, so it has no index and
        // does not count towards MaxItems. Other fonts are ordinary items.
        if (pass == 1) {
            if (type == "IMAGE")
                item = std::make_unique<CSchemeImage>(data, length, name, this);
            else if (type == "FONT" && name == "Text")
                m_textFont = std::make_unique<CSchemeFont>(data, length, name, this);
            else if (type == "FONT")
                item = std::make_unique<CSchemeFont>(data, length, name, this);
            else if (type == "FADEBOX")
                item = std::make_unique<CSchemeFadebox>(data, length, name, this);
            else if (type == "SOUND")
                item = std::make_unique<CSchemeSound>(data, length, name, this);
            else if (type == "URL")
                item = std::make_unique<CSchemeURL>(data, length, name, this);
            else if (type == "COMMAND")
                item = std::make_unique<CSchemeCommand>(data, length, name, this);
        } else {
            // A TEXT entry also becomes a CSchemeImage, but only after the fonts of pass 1 are
            // loaded. Within this pass the file's order decides, and Save writes hot spots last,
            // so texts come before them.
            if (type == "TEXT")
                item = std::make_unique<CSchemeImage>(data, length, name, this);
            else if (type == "HOTSPOT")
                item = std::make_unique<CSchemeHotspot>(data, length, name, this);
        }
        // Entries of the other pass, settings and unknown types end here without an error, as does
        // the text font, which is already stored.
        if (!item)
            continue;
        // The same limit as in AddItem, but here it depends on the file, so it is thrown as a
        // message and not reported as a bug.
        if (GetItemCount() >= MaxItems)
            throw CString("Too many items in scheme file");
        m_items.push_back(std::move(item));
    }
}

void CScheme::LoadSettings(const SchemeFileReader& file)
{
    for (int i = 0; i < file.GetCount(); ++i) {
        const CString type = file.GetType(i);
        const CString name = file.GetName(i);
        SchemeEntryReader in(file.GetData(i), file.GetLength(i));
        if (type == "DRAWORDER" && name == "DrawOrder") {
            const int count = in.Int();
            // The count is checked before the old order is cleared and before the loop trusts it.
            if (count < 0 || count > CSchemeDrawOrder::MaxCount)
                SchemeEntryReader::Corrupt();
            m_drawOrder.Clear();
            // Names of no drawable item are left out.
            for (int position = 0; position < count; ++position)
                m_drawOrder.Add(in.Name());
        } else if (type == "COLOURMAP" && name == "ColourMap") {
            for (int c = 0; c < 16; ++c)
                m_colourMap.SetColour(c, in.U32());
        } else if (type == "MARGINS" && name == "Text") {
            m_margins.GetTopLeft() = in.Placement();
            m_margins.GetBottomRight() = in.Placement();
            // The first value is read in a statement of its own because C++ does not fix the order
            // in which arguments are evaluated; two reads inside one call could swap the values.
            const int first = in.Int();
            m_margins.SetExtraValues(first, in.Int());
        } else if (type == "COLOUR" && name == "Background") {
            m_background = in.U32();
        } else if (type == "USAGE" && name == "Usage") {
            // The lists are gathered in a local object, so m_usage changes only once all four have
            // been read.
            CSchemeUsage usage;
            usage.m_channels = ReadList(in);
            usage.m_nicks = ReadList(in);
            usage.m_windows = ReadList(in);
            usage.m_servers = ReadList(in);
            m_usage = usage;
        }
    }
}
