/*
 * Links a rectangle to images, sounds and an action of the same scheme. In memory the links are
 * item indices, but in a file they are names: Write looks up the name of each linked item, and the
 * loading constructor turns names back into indices. An index depends on the order of the scheme's
 * items, so ItemRemoved has to follow each removal. Draw chooses an image by the mouse state and
 * leaves the drawing to it.
 */
#include "schemes/SchemeHotspot.h"

#include "core/ReportBug.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeSound.h"
#include "schemes/SchemeAction.h"

namespace {

// These texts are written where a link is empty. Loading has no special case for them: they are
// looked up like other names and simply match no item.
constexpr const char* kNoImage = "!no hotspot graphic";
constexpr const char* kNoSound = "!no hotspot sound";
constexpr const char* kNoAction = "!no hotspot action";

// If item 4 is removed, a link to 4 becomes -1, 7 becomes 6, and 2 stays; -1 is below each valid
// index and stays as well.
void Lower(int& reference, int index)
{
    if (reference == index)
        reference = -1;
    else if (reference > index)
        --reference;
}

}  // namespace

CSchemeHotspot::CSchemeHotspot(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeDrawable(name, scheme)
{
    SchemeEntryReader in(data, length);
    m_topLeft = in.Placement();
    m_bottomRight = in.Placement();
    // Each call to Name takes the next field, so the order here must stay that of Write: three
    // images, three sounds, one action.
    for (int& image : m_image)
        image = scheme->FindItemOf<CSchemeImage>(in.Name());
    for (int& sound : m_sound)
        sound = scheme->FindItemOf<CSchemeSound>(in.Name());
    m_action = scheme->FindItemOf<CSchemeAction>(in.Name());
}

CSchemeHotspot::CSchemeHotspot(const CSchemeHotspot& item, CScheme* scheme) : CSchemeDrawable(item.m_name, scheme)
{
    m_topLeft = item.m_topLeft;
    m_bottomRight = item.m_bottomRight;
    // The indices are copied as they are, so they name the right items only if the other scheme
    // holds the same items in the same order.
    std::copy(item.m_image, item.m_image + 3, m_image);
    std::copy(item.m_sound, item.m_sound + 3, m_sound);
    m_action = item.m_action;
}

CSchemeHotspot::CSchemeHotspot(const CString& name, CScheme* scheme) : CSchemeDrawable(name, scheme)
{
    m_bottomRight = CSchemePlacement(1, 0, 0, 1, 0, 0);
}

void CSchemeHotspot::Write(SchemeFileWriter& file) const
{
    SchemeEntryWriter out;
    out.Placement(m_topLeft);
    out.Placement(m_bottomRight);
    for (int state = 0; state < 3; ++state) {
        const CSchemeImage* image = GetImage(state);
        out.Name(image ? image->GetName() : CString(kNoImage));
    }
    for (int slot = 0; slot < 3; ++slot) {
        const CSchemeSound* sound = GetSound(slot);
        out.Name(sound ? sound->GetName() : CString(kNoSound));
    }
    const CSchemeAction* action = GetAction();
    out.Name(action ? action->GetName() : CString(kNoAction));
    out.WriteTo(file, m_name, "HOTSPOT");
}

CSchemeItem* CSchemeHotspot::Copy(CScheme* scheme) const
{
    return new CSchemeHotspot(*this, scheme);
}

void CSchemeHotspot::Draw(RgbImage& target, const CSchemeHotspot* hover, BOOL mouseDown, int width, int height,
                          int xOffset, int yOffset) const
{
    // A pressed button changes only the hot spot under the mouse; the others stay in state 0.
    const int state = hover == this ? (mouseDown ? 2 : 1) : 0;
    // The image is placed by its own corners, not by this rectangle. It ignores the hover and
    // button arguments, hence the null and FALSE.
    if (const CSchemeImage* image = GetImage(state))
        image->Draw(target, nullptr, FALSE, width, height, xOffset, yOffset);
}

bool CSchemeHotspot::CheckSlot(int slot)
{
    if (slot >= 0 && slot < 3)
        return true;
    ReportBug(__FILE__, __LINE__);
    return false;
}

CSchemeImage* CSchemeHotspot::GetImage(int state) const
{
    return CheckSlot(state) ? m_scheme->GetItemOf<CSchemeImage>(m_image[state]) : nullptr;
}

CSchemeSound* CSchemeHotspot::GetSound(int slot) const
{
    return CheckSlot(slot) ? m_scheme->GetItemOf<CSchemeSound>(m_sound[slot]) : nullptr;
}

CSchemeAction* CSchemeHotspot::GetAction() const
{
    return m_scheme->GetItemOf<CSchemeAction>(m_action);
}

void CSchemeHotspot::SetImage(int state, const CString& name)
{
    // A name that matches no image clears the link that was there.
    if (CheckSlot(state))
        m_image[state] = m_scheme->FindItemOf<CSchemeImage>(name);
}

void CSchemeHotspot::SetSound(int slot, const CString& name)
{
    if (CheckSlot(slot))
        m_sound[slot] = m_scheme->FindItemOf<CSchemeSound>(name);
}

void CSchemeHotspot::SetAction(const CString& name)
{
    m_action = m_scheme->FindItemOf<CSchemeAction>(name);
}

// Call this exactly once for each removal: a second call with the same index would shift the later
// links again.
void CSchemeHotspot::ItemRemoved(int index)
{
    for (int& image : m_image)
        Lower(image, index);
    for (int& sound : m_sound)
        Lower(sound, index);
    Lower(m_action, index);
}
