/*
 * Adds, refits and deletes items in a scheme the caller passes in; no state is kept here between
 * calls. Additions test for room before they insert anything, and size tests rest on BodySize,
 * which adds up the whole scheme again at each call. Deletions cut the link to an item first, then
 * ask Referenced whether something else uses it, and delete it only if not. New items are linked
 * by name, while searches for users compare addresses.
 */
#include "schemes/SchemeEdits.h"

#include "base/Clock.h"
#include "base/File.h"
#include "base/FileStatus.h"
#include "media/Wave.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeCommand.h"
#include "schemes/SchemeFadebox.h"
#include "schemes/SchemeFileReader.h"
#include "schemes/SchemeHotspot.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeURL.h"
#include "windows/AlphaImage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SchemeEdits {

const char* const kTooLarge = "This would make the scheme file larger than Kestrin can load again (256 MB). Use a "
                              "smaller picture or sound, or remove some from the scheme first.";

namespace {

// The order matters: entries 0 to 2 match the hot spot's image states and the last is its action.
// AddDrawable uses the state number as an index here.
constexpr const char* kHotspotParts[] = {"N", "O", "D", "A"};
// Names are stored in 32-byte fields.
constexpr int kNameField = 32;
// Deflate may grow data that does not compress by a little; the packed
// stream must stay within the cap too.
constexpr std::uint64_t kEditableBody = SchemeFileReader::MaxBody - SchemeFileReader::MaxBody / 128;
// Entries other than pictures and sounds: placements, colours and indices.
constexpr std::uint64_t kSmallEntry = 256;

bool NameFree(const CScheme& scheme, const CString& name, bool withHotspotParts)
{
    if (scheme.FindItem(name) != -1)
        return false;
    if (withHotspotParts) {
        for (const char* part : kHotspotParts) {
            if (scheme.FindItem(name + part) != -1)
                return false;
        }
    }
    return true;
}

// Looks for users of item in the draw order and in the links of every hot spot but except. A hot
// spot that is being deleted is passed as except, or its own links would keep its parts alive.
// item must not be null, as it could then match an unset link.
bool Referenced(const CScheme& scheme, const CSchemeItem* item, const CSchemeHotspot* except)
{
    const CScheme& s = scheme;
    for (int position = 0; position < s.GetDrawOrder().GetCount(); ++position) {
        if (s.GetDrawOrder().GetItem(position) == item)
            return true;
    }
    for (int i = 0; i < s.GetItemCount(); ++i) {
        const auto* hotspot = s.GetItemOf<CSchemeHotspot>(i);
        if (!hotspot || hotspot == except)
            continue;
        if (hotspot->GetAction() == item)
            return true;
        for (int state = 0; state < 3; ++state) {
            if (hotspot->GetImage(state) == item)
                return true;
        }
    }
    return false;
}

void DeleteIndex(CScheme& scheme, int index)
{
    scheme.DeleteItem(scheme.GetItem(index));
}

// Compares addresses and never reads through item, so a pointer to an item already deleted simply
// gives -1. DeleteDrawOrderEntry relies on this when a hot spot names one part twice.
int IndexOf(const CScheme& scheme, const CSchemeItem* item)
{
    for (int i = 0; i < scheme.GetItemCount(); ++i) {
        if (scheme.GetItem(i) == item)
            return i;
    }
    return -1;
}

// Pictures and sounds are counted from their real dimensions or data. Other kinds get a flat
// kSmallEntry, plus the text length for a URL or command, which has no fixed bound.
std::uint64_t EntrySize(const CSchemeItem* item)
{
    if (const auto* image = dynamic_cast<const CSchemeImage*>(item))
        return ImageEntrySize(image->GetWidth(), image->GetHeight());
    if (const auto* sound = dynamic_cast<const CSchemeSound*>(item))
        return SchemeFileReader::EntryHeader + sound->GetData().size();
    std::uint64_t text = 0;
    if (const auto* url = dynamic_cast<const CSchemeURL*>(item))
        text = std::uint64_t(url->GetAddress().GetLength());
    else if (const auto* command = dynamic_cast<const CSchemeCommand*>(item))
        text = std::uint64_t(command->GetCommand().GetLength());
    return SchemeFileReader::EntryHeader + kSmallEntry + text;
}

}  // namespace

int ItemsFor(Kind kind)
{
    return kind == Hotspot ? 5 : 1;
}

// A hot spot needs five free items but one draw order position: with 123 items it still fits (123
// + 5 = 128), with 124 it does not.
bool HasRoomFor(const CScheme& scheme, Kind kind)
{
    return scheme.GetItemCount() + ItemsFor(kind) <= CScheme::MaxItems
           && scheme.GetDrawOrder().GetCount() < CSchemeDrawOrder::MaxCount
           && FitsSizeCap(scheme, std::uint64_t(ItemsFor(kind)) * ImageEntrySize(1, 1));
}

CString NewItemName(const CScheme& scheme, const char* prefix, bool withHotspotParts)
{
    const DWORD seconds = DWORD(GetWallTime());
    DWORD ticks = GetTickCount();
    CString name;
    // The scheme holds at most 128 items, so few bumps are ever needed.
    do {
        // A one-letter prefix and two eight-character fields make 17 characters, or 18 with a part
        // letter, well inside the 32-byte name field. Small numbers are padded with spaces, not
        // zeros.
        name.Format("%s%8x%8x", prefix, seconds, ticks++);
    } while (!NameFree(scheme, name, withHotspotParts));
    return name;
}

int AddDrawable(CScheme& scheme, Kind kind)
{
    // This one test covers all the items added below, so nothing is left half built when the
    // scheme is full.
    if (!HasRoomFor(scheme, kind))
        return -1;
    const CString name = NewItemName(scheme, kind == Image ? "i" : "f", kind == Hotspot);
    if (kind == Image) {
        scheme.AddItem(new CSchemeImage(name, &scheme));
    } else if (kind == Fadebox) {
        scheme.AddItem(new CSchemeFadebox(name, &scheme));
    } else {
        // The images and the action go in before the hot spot is linked to them by name.
        for (const char* state : {"N", "O", "D"})
            scheme.AddItem(new CSchemeImage(name + state, &scheme));
        scheme.AddItem(new CSchemeURL(name + "A", &scheme));
        auto* hotspot = new CSchemeHotspot(name, &scheme);
        scheme.AddItem(hotspot);
        for (int state = 0; state < 3; ++state)
            hotspot->SetImage(state, name + kHotspotParts[state]);
        hotspot->SetAction(name + "A");
    }
    // Add looks the item up by name, so it must already be in the scheme; the fresh name makes
    // sure that the first match is this item.
    scheme.GetDrawOrder().Add(name);
    return scheme.GetDrawOrder().GetCount() - 1;
}

void DeleteDrawOrderEntry(CScheme& scheme, int position)
{
    CSchemeDrawOrder& order = scheme.GetDrawOrder();
    CSchemeDrawable* entry = order.GetItem(position);
    if (!entry)
        return;
    // This comes before the Referenced calls, which would otherwise find the entry at this very
    // position and keep it.
    order.Remove(position);
    std::vector<const CSchemeItem*> parts;
    auto* hotspot = dynamic_cast<CSchemeHotspot*>(entry);
    if (hotspot) {
        parts.push_back(hotspot->GetAction());
        for (int state = 0; state < 3; ++state)
            parts.push_back(hotspot->GetImage(state));
    }
    for (const CSchemeItem* part : parts) {
        // A loaded scheme may lack a part, name one twice or share it.
        const int index = part ? IndexOf(scheme, part) : -1;
        if (index != -1 && !Referenced(scheme, part, hotspot))
            DeleteIndex(scheme, index);
    }
    if (!Referenced(scheme, entry, nullptr))
        DeleteIndex(scheme, IndexOf(scheme, entry));
}

CString ReplaceAction(CScheme& scheme, CSchemeHotspot& hotspot, bool command)
{
    if (CSchemeItem* old = hotspot.GetAction()) {
        // Unlink before asking: no hot spot is excepted in the next call, so this one's own link
        // would count as a use.
        hotspot.SetAction(CString());
        if (!Referenced(scheme, old, nullptr))
            scheme.DeleteItem(old);
    }
    // Tested after the deletion, so a full scheme can still change its action: 128 items drop to
    // 127 and the new one fits. If the old action was shared and stayed, the hot spot is left with
    // no action here.
    if (scheme.GetItemCount() >= CScheme::MaxItems)
        return CString();
    CString name = hotspot.GetName() + "A";
    // A hot spot name of 32 characters becomes 33 with the "A" and would not fit the field. The
    // plain name can also be taken, for instance by an old action that another hot spot keeps.
    if (name.GetLength() > kNameField || scheme.FindItem(name) != -1)
        name = NewItemName(scheme, "a", false);
    if (command)
        scheme.AddItem(new CSchemeCommand(name, &scheme));
    else
        scheme.AddItem(new CSchemeURL(name, &scheme));
    hotspot.SetAction(name);
    return name;
}

// A 10 by 10 picture takes the header plus 8 + 48 + 400 = 456 bytes. Both sides are widened before
// the multiplication, so a large picture does not overflow an int.
std::uint64_t ImageEntrySize(int width, int height)
{
    // Width, height and two placements of six ints, then four bytes a pixel.
    return SchemeFileReader::EntryHeader + 8 + 48 + std::uint64_t(width) * std::uint64_t(height) * 4;
}

std::uint64_t BodySize(const CScheme& scheme)
{
    // The settings entries (versions, colours, draw order, font, margins, usage) are small.
    std::uint64_t size = 9 * (SchemeFileReader::EntryHeader + kSmallEntry) + 4 * CSchemeDrawOrder::MaxCount;
    const CSchemeUsage& usage = scheme.GetUsage();
    for (const auto* list : {&usage.m_channels, &usage.m_nicks, &usage.m_windows, &usage.m_servers}) {
        // Masks are added one by one because their number and length are not covered by the flat
        // allowance above.
        for (const CString& mask : *list)
            size += 1 + std::uint64_t(mask.GetLength());
    }
    for (int i = 0; i < scheme.GetItemCount(); ++i)
        size += EntrySize(scheme.GetItem(i));
    return size;
}

bool FitsSizeCap(const CScheme& scheme, std::uint64_t more)
{
    // The cap is 1/128 below the reader's own: of 256 MB, 254 MB can be used.
    return BodySize(scheme) + more <= kEditableBody;
}

bool SetPicture(CScheme& scheme, int index, const AlphaImage& picture, CString* problem)
{
    auto* image = scheme.GetItemOf<CSchemeImage>(index);
    if (!image)
        return false;
    const std::uint64_t before = EntrySize(image);
    const std::uint64_t after = ImageEntrySize(picture.GetWidth(), picture.GetHeight());
    // Only growth is tested, so a smaller picture is accepted even when the scheme is already over
    // the cap. Comparing first also keeps the unsigned subtraction from wrapping.
    if (after > before && !FitsSizeCap(scheme, after - before)) {
        if (problem)
            *problem = kTooLarge;
        return false;
    }
    image->SetImage(picture);
    return true;
}

bool AddSound(CScheme& scheme, const CString& path, CString* problem)
{
    if (scheme.GetItemCount() >= CScheme::MaxItems) {
        if (problem)
            *problem = "The scheme holds as many items as it can (128); remove one first.";
        return false;
    }
    CFileStatus status;
    // Refuses an oversized file before it is read into memory. If the status cannot be had,
    // loading goes ahead and the size is tested on the loaded data below.
    if (CFile::GetStatus(path, status) && !FitsSizeCap(scheme, SchemeFileReader::EntryHeader + status.m_size)) {
        if (problem)
            *problem = kTooLarge;
        return false;
    }
    // ReverseFind gives -1 when there is no such separator, so a bare file name starts at 0. With
    // both kinds in a path the later one counts: "a\b/c.wav" gives "c.wav".
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    try {
        auto* sound = new CSchemeSound(path, path.Mid(slash + 1).Left(kNameField), &scheme);
        // A file the player cannot play would be kept and saved, and stay silent.
        std::string why;
        if (!ReadWave(sound->GetData(), &why)) {
            // The scheme owns the sound only after AddItem, so each refusal before that must
            // delete it.
            delete sound;
            if (problem)
                *problem = CString("Error loading scheme .wav file: ") + why.c_str();
            return false;
        }
        if (!FitsSizeCap(scheme, EntrySize(sound))) {
            delete sound;
            if (problem)
                *problem = kTooLarge;
            return false;
        }
        scheme.AddItem(sound);
    } catch (const CString& reason) {
        if (problem)
            *problem = reason;
        return false;
    }
    return true;
}

}  // namespace SchemeEdits
