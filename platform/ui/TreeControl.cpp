/*
 * Keeps a tree of text items and shows it as a scrolled list of rows. Nodes live in one map keyed
 * by id, each holding its parent and an ordered list of child ids; id 0 stands for no item, and as
 * a parent for the top level. Rows are not stored: Rows walks the expanded nodes afresh whenever
 * drawing, hit testing or scrolling needs them, so a change to the tree must be followed by
 * UpdateBar to bring the scroll range and top row into line. Proc turns messages into these
 * operations, many of which notify the parent, whose handler may change the tree or destroy the
 * window; ids are therefore looked up again afterwards.
 */
#include "ui/TreeControl.h"

#include "gfx/DC.h"
#include "ui/ControlLook.h"
#include "ui/Keyboard.h"
#include "ui/ListItems.h"
#include "ui/ScrollBar.h"
#include "ui/TextMeasure.h"
#include "ui/TreeCtrl.h"

#include <algorithm>
#include <cstring>

namespace {

// These handles are markers for places, not ids, so they must never reach the node map.
bool Special(HTREEITEM item)
{
    return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST || item == TVI_SORT;
}

}  // namespace

// Gives null for no item, a marker or an id that has been deleted, so callers can use it to check
// handles that come from outside. The handle is simply the id cast to a pointer type.
TreeControl::Node* TreeControl::Find(HTREEITEM__* item)
{
    if (!item || Special(item))
        return nullptr;
    auto it = m_nodes.find(reinterpret_cast<Id>(item));
    return it == m_nodes.end() ? nullptr : &it->second;
}

// A parent other than 0 must exist: indexing the map with an unknown id would create an empty node
// for it.
std::vector<TreeControl::Id>& TreeControl::ChildrenOf(Id parent)
{
    return parent ? m_nodes[parent].children : m_roots;
}

TreeControl::Id TreeControl::Insert(const void* raw)
{
    const auto* insert = static_cast<const TVINSERTSTRUCT*>(raw);
    if (!insert)
        return 0;
    Id parent = 0;
    if (insert->hParent && insert->hParent != TVI_ROOT) {
        // A marker other than TVI_ROOT, or a deleted item, is refused as parent, and the caller
        // gets 0.
        if (!Find(insert->hParent))
            return 0;
        parent = reinterpret_cast<Id>(insert->hParent);
    }
    Node node;
    const TVITEM& item = insert->item;
    if ((item.mask & TVIF_TEXT) && item.pszText)
        node.text = item.pszText;
    if (item.mask & TVIF_PARAM)
        node.data = item.lParam;
    if (item.mask & TVIF_IMAGE)
        node.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        node.selectedImage = item.iSelectedImage;
    // The selected bit is dropped because the selection is held in m_selected alone and added back
    // when the state is reported.
    if (item.mask & TVIF_STATE)
        node.state = item.state & item.stateMask & ~TVIS_SELECTED;
    if (item.mask & TVIF_CHILDREN)
        node.childrenFlag = item.cChildren;
    node.parent = parent;
    node.expanded = (node.state & TVIS_EXPANDED) != 0;
    const Id id = m_next++;
    std::vector<Id>& siblings = ChildrenOf(parent);
    auto at = siblings.end();
    if (insert->hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (insert->hInsertAfter == TVI_SORT) {
        // Goes before the first sibling that compares greater, so equal texts keep the order of
        // insertion. This gives a sorted list only if the siblings were sorted already: b put into
        // a, c, b lands between a and c.
        at = std::find_if(siblings.begin(), siblings.end(), [&](Id other) { return ListItems::Compare(node.text, m_nodes[other].text) < 0; });
    } else if (insert->hInsertAfter && insert->hInsertAfter != TVI_LAST) {
        // An item that is not among these siblings leaves the position at the end.
        auto after = std::find(siblings.begin(), siblings.end(), reinterpret_cast<Id>(insert->hInsertAfter));
        if (after != siblings.end())
            at = after + 1;
    }
    siblings.insert(at, id);
    m_nodes.emplace(id, std::move(node));
    UpdateBar();
    Redraw();
    return id;
}

// Removes the item with all below it, the deepest first: for A with children B and C the notices
// come for B, C, then A. It neither updates the scroll bar nor redraws; Proc does both once after
// the whole deletion.
void TreeControl::Delete(Id id)
{
    auto it = m_nodes.find(id);
    if (it == m_nodes.end())
        return;
    // Children go first, each heard of before it goes.
    const std::vector<Id> children = it->second.children;
    // Goes through a copy, since each child takes itself out of the node's own list.
    for (Id child : children)
        Delete(child);
    // The notices sent for the children may have led the parent window to delete this item as
    // well, so the old iterator cannot be trusted. The same holds after the notices below.
    it = m_nodes.find(id);
    if (it == m_nodes.end())
        return;
    // Done while the node still exists, so that the selection notices can describe it as the old
    // item.
    if (m_selected == id)
        Select(0, TVC_UNKNOWN);
    NotifyTree(TVN_DELETEITEM, 0, id, 0);
    it = m_nodes.find(id);
    if (it == m_nodes.end())
        return;
    if (m_selected == id)
        m_selected = 0;  // a refused change cannot keep an item that is going
    std::vector<Id>& siblings = ChildrenOf(it->second.parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    m_nodes.erase(it);
}

// An id of 0, or one no longer in the map, leaves its half of the structure zeroed. The result is
// the parent's answer; for the "changing" and "expanding" notices nonzero means refusal.
LRESULT TreeControl::NotifyTree(UINT code, UINT action, Id oldId, Id newId)
{
    NMTREEVIEW nm{};
    nm.hdr.code = code;
    nm.action = action;
    if (auto it = m_nodes.find(oldId); oldId && it != m_nodes.end())
        Fill(nm.itemOld, it->second, oldId);
    if (auto it = m_nodes.find(newId); newId && it != m_nodes.end())
        Fill(nm.itemNew, it->second, newId);
    return NotifyParent(nm.hdr);
}

void TreeControl::Fill(TVITEM& item, const Node& node, Id id) const
{
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = Handle(id);
    item.lParam = node.data;
    // The selected bit comes from m_selected at this moment: in TVN_SELCHANGING the old item still
    // carries it, in TVN_SELCHANGED the new one does.
    item.state = node.state | (id == m_selected ? UINT(TVIS_SELECTED) : 0u) | (node.expanded ? UINT(TVIS_EXPANDED) : 0u);
    item.stateMask = 0xFFFF;
}

// Id 0 clears the selection. True also when the item was selected already, in which case no notice
// is sent; false when the parent refuses, or when the window or the item has gone by the time it
// answers.
bool TreeControl::Select(Id id, UINT action)
{
    if (id == m_selected)
        return true;
    // Control::Handle is the control's window; plain Handle with an id makes an item handle. The
    // window is kept in a local so that it can still be tested after the notice.
    const HWND self = Control::Handle();
    const Id old = m_selected;
    if (NotifyTree(TVN_SELCHANGING, action, old, id) || !IsWindow(self))
        return false;
    // The handler of the notice may have deleted the very item it was told about.
    if (id && !m_nodes.count(id))
        return false;
    m_selected = id;
    // The selected item's ancestors open so that it can be seen.
    for (Id p = id ? m_nodes[id].parent : 0; p; p = m_nodes[p].parent)
        m_nodes[p].expanded = true;
    UpdateBar();
    EnsureVisible(id);
    Redraw();
    // Sent last, when the selection, the open ancestors and the scroll position are all settled.
    NotifyTree(TVN_SELCHANGED, action, old, id);
    return true;
}

// The low two bits of the code choose the action; with none of the three the item stays as it is.
// An item already in the wanted state counts as success without notices. With notify false the
// expansion notices are left out, but a selection moved by collapsing is still announced by
// Select.
bool TreeControl::Expand(Id id, UINT code, bool notify)
{
    auto it = m_nodes.find(id);
    if (it == m_nodes.end())
        return false;
    bool open = it->second.expanded;
    if ((code & 0x3) == TVE_EXPAND)
        open = true;
    else if ((code & 0x3) == TVE_COLLAPSE)
        open = false;
    else if ((code & 0x3) == TVE_TOGGLE)
        open = !open;
    if (open == it->second.expanded)
        return true;
    const UINT action = open ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify && (NotifyTree(TVN_ITEMEXPANDING, action, 0, id) || !IsWindow(Control::Handle())))
        return false;
    // Looked up again because the notice may have removed the item.
    it = m_nodes.find(id);
    if (it == m_nodes.end())
        return false;
    it->second.expanded = open;
    // Collapsing over the selection moves it to the collapsed item.
    if (!open && m_selected) {
        // Climbs from the selection towards the top level; meeting the collapsed item on the way
        // means the selection lies below it and is about to be hidden.
        for (Id p = m_nodes[m_selected].parent; p; p = m_nodes[p].parent) {
            if (p == id) {
                Select(id, TVC_UNKNOWN);
                break;
            }
        }
    }
    UpdateBar();
    Redraw();
    if (notify)
        NotifyTree(TVN_ITEMEXPANDED, action, 0, id);
    return true;
}

// Lists a parent's children from top to bottom, each followed by its own open branch one level
// deeper. What lies under a collapsed node is left out, even if nodes in there are marked
// expanded.
void TreeControl::AddRows(std::vector<Row>& rows, Id parent, int level) const
{
    const std::vector<Id>& children = parent ? m_nodes.at(parent).children : m_roots;
    for (Id id : children) {
        rows.push_back(Row{id, level});
        const Node& node = m_nodes.at(id);
        if (node.expanded)
            AddRows(rows, id, level + 1);
    }
}

std::vector<TreeControl::Row> TreeControl::Rows() const
{
    std::vector<Row> rows;
    AddRows(rows, 0, 0);
    return rows;
}

// Gives -1 for an item inside a collapsed branch as well as for an unknown one. Each call builds
// the whole row list.
int TreeControl::RowOf(Id id) const
{
    const std::vector<Row> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id)
            return int(i);
    }
    return -1;
}

int TreeControl::RowHeight() const
{
    // The font's height plus two pixels, but never under 16: a height of 12 gives 16, one of 20
    // gives 22.
    return std::max(16, TextMeasure::For(Font()).height + 2);
}

RECT TreeControl::Area() const
{
    RECT r{};
    GetClientRect(Control::Handle(), &r);
    r = Look::Inset(r, EdgeWidth());
    // An empty bar rectangle means no bar is shown, and the rows then take the full width.
    if (m_bar.rect.right > m_bar.rect.left)
        r.right = m_bar.rect.left;
    return r;
}

int TreeControl::VisibleRows() const
{
    const RECT area = Area();
    // Counts whole rows only: 100 pixels at 18 a row give 5. At least one, so that paging and the
    // scroll limits still work in a tiny window.
    return std::max(1, int(area.bottom - area.top) / RowHeight());
}

// Must run after anything that changes the number of rows or the size of the window. With 30 rows
// of which 10 fit, the bar spans 0 to 29 with page 10, and the top row is held between 0 and 20;
// if all fit, the bar's rectangle stays empty and the top goes to 0.
void TreeControl::UpdateBar()
{
    RECT client{};
    GetClientRect(Control::Handle(), &client);
    const int inset = EdgeWidth();
    const int rows = int(Rows().size());
    m_bar.rect = RECT{};
    const int fits = std::max(1, int(client.bottom - client.top - 2 * inset) / RowHeight());
    if (rows > fits)
        m_bar.rect = RECT{client.right - inset - FlatScrollBar::kSize, client.top + inset, client.right - inset, client.bottom - inset};
    m_bar.min = 0;
    m_bar.max = std::max(0, rows - 1);
    m_bar.page = VisibleRows();
    m_top = std::clamp(m_top, 0, std::max(0, rows - VisibleRows()));
    m_bar.pos = m_top;
}

void TreeControl::SetTop(int row)
{
    const int rows = int(Rows().size());
    // Callers may pass any number, such as a top row minus a whole page; it is brought into range
    // here.
    row = std::clamp(row, 0, std::max(0, rows - VisibleRows()));
    if (row == m_top)
        return;
    m_top = row;
    m_bar.pos = row;
    Redraw();
}

// Opens the ancestors first, since an item in a closed branch has no row, and refreshes the scroll
// range before asking for one. The id must exist or be 0.
void TreeControl::EnsureVisible(Id id)
{
    if (!id)
        return;
    for (Id p = m_nodes[id].parent; p; p = m_nodes[p].parent)
        m_nodes[p].expanded = true;
    UpdateBar();
    const int row = RowOf(id);
    if (row < 0)
        return;
    if (row < m_top)
        SetTop(row);
    else if (row >= m_top + VisibleRows())
        SetTop(row - VisibleRows() + 1);
}

int TreeControl::Indent(int level) const
{
    const bool rootLines = (Style() & TVS_LINESATROOT) != 0;
    // With an indent of 16, levels 0 and 1 start at 2 and 18, or at 18 and 34 when TVS_LINESATROOT
    // reserves a column for the top level's lines and buttons.
    return 2 + (level + (rootLines ? 1 : 0)) * m_indent;
}

// The index is the row's place in the full list, so a row scrolled off above gets a y above the
// area. The width follows the text and may run past the right edge.
RECT TreeControl::TextRect(const Row& row, int index) const
{
    const RECT area = Area();
    const TextMeasure& m = TextMeasure::For(Font());
    const std::string& text = m_nodes.at(row.id).text;
    const int x = area.left + Indent(row.level);
    const int y = area.top + (index - m_top) * RowHeight();
    return RECT{x, y, x + m.Width(text.c_str(), int(text.size())) + 4, y + RowHeight()};
}

TreeControl::Id TreeControl::HitTest(POINT p, UINT* flags) const
{
    const RECT area = Area();
    UINT f = TVHT_NOWHERE;
    Id found = 0;
    // Tested before dividing: integer division rounds towards zero, so a point just above the area
    // would otherwise count as the first visible row.
    if (p.y < area.top) {
        f = TVHT_ABOVE;
    } else {
        const std::vector<Row> rows = Rows();
        const int index = m_top + (p.y - area.top) / RowHeight();
        if (index >= int(rows.size())) {
            f = TVHT_BELOW;
        } else if (p.x >= area.left && p.x < area.right) {
            const RECT text = TextRect(rows[std::size_t(index)], index);
            found = rows[std::size_t(index)].id;
            // The button's column is the one indent to the left of the text. It counts as a button
            // only under the same conditions as Paint draws one: the style, real children, and a
            // column at that level.
            const int buttonLeft = text.left - m_indent;
            if (p.x >= text.left && p.x < text.right)
                f = TVHT_ONITEMLABEL;
            else if (p.x >= text.right)
                f = TVHT_ONITEMRIGHT;
            else if (p.x >= buttonLeft && (Style() & TVS_HASBUTTONS) && !m_nodes.at(found).children.empty() &&
                     (rows[std::size_t(index)].level > 0 || (Style() & TVS_LINESATROOT)))
                f = TVHT_ONITEMBUTTON;
            else
                f = TVHT_ONITEMINDENT;
        }
    }
    if (flags)
        *flags = f;
    return found;
}

void TreeControl::KeyDown(UINT key)
{
    const std::vector<Row> rows = Rows();
    if (rows.empty())
        return;
    // Without a selection the row is -1, so Down goes to the first row.
    int row = m_selected ? RowOf(m_selected) : -1;
    auto go = [&](int to) {
        // Holding the target within the list makes the arrow and page keys stop at the ends
        // instead of wrapping round.
        to = std::clamp(to, 0, int(rows.size()) - 1);
        Select(rows[std::size_t(to)].id, TVC_BYKEYBOARD);
    };
    switch (key) {
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(int(rows.size()) - 1); break;
    // A page is one row less than what fits, so one row stays in common: with 10 visible, row 15
    // goes to 6 or to 24.
    case VK_PRIOR: go(row - VisibleRows() + 1); break;
    case VK_NEXT: go(row + VisibleRows() - 1); break;
    case VK_LEFT:
        // Left first closes an open item, and only on a closed or childless one moves to the
        // parent. Right mirrors it: open first, then go to the first child.
        if (m_selected && m_nodes[m_selected].expanded && !m_nodes[m_selected].children.empty())
            Expand(m_selected, TVE_COLLAPSE, true);
        else if (m_selected && m_nodes[m_selected].parent)
            Select(m_nodes[m_selected].parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (m_selected && !m_nodes[m_selected].children.empty()) {
            if (!m_nodes[m_selected].expanded)
                Expand(m_selected, TVE_EXPAND, true);
            else
                Select(m_nodes[m_selected].children.front(), TVC_BYKEYBOARD);
        }
        break;
    case VK_ADD:
        if (m_selected)
            Expand(m_selected, TVE_EXPAND, true);
        break;
    case VK_SUBTRACT:
        if (m_selected)
            Expand(m_selected, TVE_COLLAPSE, true);
        break;
    default:
        break;
    }
}

// Also handed to the flat scroll bar as its callback. Positions are row numbers, because UpdateBar
// starts the range at 0.
void TreeControl::OnScroll(UINT code, int position)
{
    switch (code) {
    case SB_LINEUP: SetTop(m_top - 1); break;
    case SB_LINEDOWN: SetTop(m_top + 1); break;
    case SB_PAGEUP: SetTop(m_top - VisibleRows()); break;
    case SB_PAGEDOWN: SetTop(m_top + VisibleRows()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(position); break;
    default: break;
    }
}

LRESULT TreeControl::Proc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND self = Control::Handle();
    // Taken as signed, since with the mouse captured a point can lie left of or above the client
    // area.
    const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
    auto scroll = [this](UINT code, int position) { OnScroll(code, position); };
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
        UpdateBar();
        Redraw();
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog code to leave arrow keys and characters to the control, which uses the
        // arrows to move about the tree.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TVM_INSERTITEM:
        return LRESULT(Insert(reinterpret_cast<const void*>(lParam)));
    case TVM_DELETEITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        // No item, or TVI_ROOT, empties the whole tree. The list of roots is copied because each
        // deletion shortens it.
        if (!item || item == TVI_ROOT) {
            const std::vector<Id> roots = m_roots;
            for (Id id : roots)
                Delete(id);
        } else if (Find(item)) {
            Delete(reinterpret_cast<Id>(item));
        } else {
            return FALSE;
        }
        // The deletion notices may have ended the window; the bar and drawing are left alone then.
        if (IsWindow(self)) {
            UpdateBar();
            Redraw();
        }
        return TRUE;
    }
    case TVM_EXPAND:
        return Find(reinterpret_cast<HTREEITEM>(lParam)) && Expand(Id(lParam), UINT(wParam), false);
    case TVM_GETCOUNT:
        return LRESULT(m_nodes.size());
    case TVM_GETVISIBLECOUNT:
        return VisibleRows();
    case TVM_GETINDENT:
        return m_indent;
    case TVM_SETINDENT:
        // Kept at 8 or more, as the lines and buttons are drawn inside this width.
        m_indent = std::max(8, int(wParam));
        Redraw();
        return 0;
    case TVM_GETNEXTITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        Node* node = Find(item);
        const Id id = node ? Id(lParam) : 0;
        switch (UINT(wParam)) {
        case TVGN_ROOT: return m_roots.empty() ? 0 : LRESULT(m_roots.front());
        case TVGN_CARET: return LRESULT(m_selected);
        case TVGN_CHILD:
            // With no item given, the first child is that of the top level, the same as TVGN_ROOT.
            if (!node && (item == TVI_ROOT || !item))
                return m_roots.empty() ? 0 : LRESULT(m_roots.front());
            return node && !node->children.empty() ? LRESULT(node->children.front()) : 0;
        case TVGN_PARENT: return node ? LRESULT(node->parent) : 0;
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
            if (!node)
                return 0;
            const std::vector<Id>& siblings = ChildrenOf(node->parent);
            auto at = std::find(siblings.begin(), siblings.end(), id);
            if (UINT(wParam) == TVGN_NEXT)
                return at != siblings.end() && at + 1 != siblings.end() ? LRESULT(*(at + 1)) : 0;
            return at != siblings.begin() && at != siblings.end() ? LRESULT(*(at - 1)) : 0;
        }
        case TVGN_FIRSTVISIBLE: {
            const std::vector<Row> rows = Rows();
            return m_top < int(rows.size()) ? LRESULT(rows[std::size_t(m_top)].id) : 0;
        }
        // Visible here means not hidden in a closed branch; the item may well be scrolled out of
        // view.
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
            const std::vector<Row> rows = Rows();
            const int row = RowOf(id);
            const int next = row + (UINT(wParam) == TVGN_NEXTVISIBLE ? 1 : -1);
            // The row itself is checked too: for an item without a row, -1 plus 1 would otherwise
            // give the first row.
            return row >= 0 && next >= 0 && next < int(rows.size()) ? LRESULT(rows[std::size_t(next)].id) : 0;
        }
        case TVGN_LASTVISIBLE: {
            const std::vector<Row> rows = Rows();
            return rows.empty() ? 0 : LRESULT(rows.back().id);
        }
        default: return 0;
        }
    }
    case TVM_SELECTITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        // A null item passes and clears the selection, while a marker or deleted item is refused.
        if (item && !Find(item))
            return FALSE;
        if (UINT(wParam) == TVGN_FIRSTVISIBLE) {
            SetTop(RowOf(Id(lParam)));
            return TRUE;
        }
        return Select(Id(lParam), TVC_UNKNOWN) ? TRUE : FALSE;
    }
    case TVM_GETITEM:
    case TVM_SETITEM: {
        auto* item = reinterpret_cast<TVITEM*>(lParam);
        Node* node = item ? Find(item->hItem) : nullptr;
        if (!node)
            return FALSE;
        if (message == TVM_SETITEM) {
            if ((item->mask & TVIF_TEXT) && item->pszText)
                node->text = item->pszText;
            if (item->mask & TVIF_PARAM)
                node->data = item->lParam;
            if (item->mask & TVIF_IMAGE)
                node->image = item->iImage;
            if (item->mask & TVIF_SELECTEDIMAGE)
                node->selectedImage = item->iSelectedImage;
            if (item->mask & TVIF_CHILDREN)
                node->childrenFlag = item->cChildren;
            if (item->mask & TVIF_STATE) {
                // The selected bit cannot be set through here. The expanded bit goes into the
                // node's own flag below, without the notices that Expand can send.
                const UINT mask = item->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
                node->state = (node->state & ~mask) | (item->state & mask);
                if (item->stateMask & TVIS_EXPANDED)
                    node->expanded = (item->state & TVIS_EXPANDED) != 0;
            }
            UpdateBar();
            Redraw();
            return TRUE;
        }
        const Id id = reinterpret_cast<Id>(item->hItem);
        if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
            // One place is kept for the final zero: a buffer of 10 takes at most 9 characters, and
            // longer text is cut.
            const std::size_t n = std::min<std::size_t>(node->text.size(), std::size_t(item->cchTextMax - 1));
            std::memcpy(item->pszText, node->text.data(), n);
            item->pszText[n] = '\0';
        }
        if (item->mask & TVIF_PARAM)
            item->lParam = node->data;
        if (item->mask & TVIF_IMAGE)
            item->iImage = node->image;
        if (item->mask & TVIF_SELECTEDIMAGE)
            item->iSelectedImage = node->selectedImage;
        // Real children override the flag given by the owner, which counts only while the node has
        // none.
        if (item->mask & TVIF_CHILDREN)
            item->cChildren = node->children.empty() ? node->childrenFlag : 1;
        if (item->mask & TVIF_STATE)
            item->state = (node->state | (id == m_selected ? UINT(TVIS_SELECTED) : 0u) | (node->expanded ? UINT(TVIS_EXPANDED) : 0u)) & item->stateMask;
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        // On entry the start of the rectangle holds the item handle, so it must be read before the
        // result is written over it.
        const Id id = reinterpret_cast<Id>(*reinterpret_cast<HTREEITEM*>(rect));
        const int row = m_nodes.count(id) ? RowOf(id) : -1;
        if (row < 0)
            return FALSE;
        const std::vector<Row> rows = Rows();
        const RECT text = TextRect(rows[std::size_t(row)], row);
        const RECT area = Area();
        *rect = wParam ? text : RECT{area.left, text.top, area.right, text.bottom};
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        info->hItem = Handle(HitTest(info->pt, &info->flags));
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE:
        if (!Find(reinterpret_cast<HTREEITEM>(lParam)))
            return FALSE;
        EnsureVisible(Id(lParam));
        return TRUE;
    case TVM_SORTCHILDREN: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        Node* node = Find(item);
        std::vector<Id>& children = node ? node->children : m_roots;
        // Orders one level only; the stable sort leaves items with equal text in their present
        // order.
        std::stable_sort(children.begin(), children.end(), [&](Id a, Id b) { return ListItems::Compare(m_nodes[a].text, m_nodes[b].text) < 0; });
        Redraw();
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != self)
            SetFocus(self);
        // Changing the focus runs other handlers, one of which may destroy this window.
        if (!IsWindow(self))
            return 0;
        // The scroll bar has first call on the press; what it takes never reaches the items.
        if (m_bar.ButtonDown(self, p, scroll))
            return 0;
        UINT flags = 0;
        const Id id = HitTest(p, &flags);
        // A button press toggles without selecting and without a click notice. Double clicks come
        // through here as well, so two quick presses toggle twice.
        if (id && (flags & TVHT_ONITEMBUTTON)) {
            Expand(id, TVE_TOGGLE, true);
            return 0;
        }
        NMHDR click{nullptr, 0, message == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK};
        // A nonzero answer from the parent suppresses the selection and expansion that would
        // follow.
        if (NotifyParent(click) || !IsWindow(self))
            return 0;
        if (id && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT))) {
            Select(id, TVC_BYMOUSE);
            // Selecting sends notices too, so the window and the item are both checked before the
            // toggle.
            if (message == WM_LBUTTONDBLCLK && IsWindow(self) && m_nodes.count(id))
                Expand(id, TVE_TOGGLE, true);
        }
        return 0;
    }
    case WM_RBUTTONDOWN: {
        NMHDR click{nullptr, 0, NM_RCLICK};
        NotifyParent(click);
        return 0;
    }
    case WM_MOUSEMOVE:
        m_bar.MouseMove(self, p, scroll);
        return 0;
    case WM_LBUTTONUP:
        m_bar.ButtonUp(self, p, scroll);
        return 0;
    case WM_CAPTURECHANGED:
        // The lParam is the window gaining the capture; a drag of the bar is given up only when
        // that is another window or none.
        if (reinterpret_cast<HWND>(lParam) != self)
            m_bar.Cancel(self);
        return 0;
    case WM_TIMER:
        // The bar sees timers first; those it does not claim go to the common handling.
        if (m_bar.Timer(self, wParam, scroll))
            return 0;
        return HandleCommon(message, wParam, lParam);
    case WM_MOUSEWHEEL:
        // One notch forward, a delta of 120, moves up three rows; minus 240 moves down six.
        SetTop(m_top - short(HIWORD(wParam)) / WHEEL_DELTA * 3);
        return 0;
    case WM_KEYDOWN:
        KeyDown(UINT(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The selection's colours and focus rectangle depend on the focus, so both gaining and
        // losing it need a repaint.
        Redraw();
        NMHDR focus{nullptr, 0, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS};
        NotifyParent(focus);
        return 0;
    }
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return HandleCommon(message, wParam, lParam);
    }
}

void TreeControl::Paint()
{
    PaintClient([&](CDC& dc, const RECT& client) {
        const bool enabled = IsEnabled();
        const bool focused = HasFocus();
        // The whole client area is filled before clipping, so no stale pixels remain where there
        // are no rows.
        dc.FillSolidRect(&client, enabled ? Look::kField : Look::kFace);
        const RECT area = Area();
        dc.SaveDC();
        dc.IntersectClipRect(&area);
        const std::vector<Row> rows = Rows();
        const int h = RowHeight();
        const COLORREF line = Look::kShadow;
        // Sets every other pixel; called with equal x values or equal y values it draws a dotted
        // vertical or horizontal line.
        auto dotted = [&](int x0, int y0, int x1, int y1) {
            for (int x = x0; x <= x1; x += 2)
                for (int y = y0; y <= y1; y += 2)
                    dc.SetPixelV(x, y, line);
        };
        // Starts at the top row and stops at the first one wholly below the area; a last row that
        // shows only in part is still drawn and clipped.
        for (int i = m_top; i < int(rows.size()); ++i) {
            const int y = area.top + (i - m_top) * h;
            if (y >= area.bottom)
                break;
            const Row& row = rows[std::size_t(i)];
            const Node& node = m_nodes.at(row.id);
            const RECT text = TextRect(row, i);
            // The centre of the column left of the text. At level 1 with root lines and an indent
            // of 16 the text starts at 34 and the centre is at 25, counted from the area's left
            // edge.
            const int cx = text.left - m_indent / 2 - 1, cy = y + h / 2;
            const bool hasButton = (Style() & TVS_HASBUTTONS) && !node.children.empty() &&
                                   (row.level > 0 || (Style() & TVS_LINESATROOT));
            if (Style() & TVS_HASLINES) {
                const bool showsLine = row.level > 0 || (Style() & TVS_LINESATROOT);
                if (showsLine) {
                    const std::vector<Id>& siblings = node.parent ? m_nodes.at(node.parent).children : m_roots;
                    const bool last = siblings.back() == row.id;
                    const bool first = !node.parent && siblings.front() == row.id;
                    // The upright line runs the full row to join its neighbours, but starts at the
                    // middle for the very first root and ends there for a last sibling.
                    dotted(cx, first ? cy : y, cx, last ? cy : y + h - 1);
                    dotted(cx, cy, text.left - 2, cy);
                }
                // The lines of the ancestors that have siblings still to come.
                int level = row.level - 1;
                for (Id p = node.parent; p; p = m_nodes.at(p).parent, --level) {
                    const std::vector<Id>& siblings = m_nodes.at(p).parent ? m_nodes.at(m_nodes.at(p).parent).children : m_roots;
                    // An ancestor that is the last of its siblings needs no line, as nothing
                    // further down joins it. Level 0 has a column only with TVS_LINESATROOT.
                    if (siblings.back() != p && (level > 0 || (Style() & TVS_LINESATROOT))) {
                        const int ax = area.left + Indent(level) - m_indent / 2 - 1;
                        dotted(ax, y, ax, y + h - 1);
                    }
                }
            }
            if (hasButton) {
                const RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
                dc.FillSolidRect(&box, Look::kField);
                Look::Frame(dc, box, Look::kShadow);
                dc.FillSolidRect(cx - 2, cy, 5, 1, Look::kText);
                // The upright stroke turns the minus of an open item into the plus of a closed
                // one.
                if (!node.expanded)
                    dc.FillSolidRect(cx, cy - 2, 1, 5, Look::kText);
            }
            const bool selected = row.id == m_selected;
            // Without the focus the selection is shown only when TVS_SHOWSELALWAYS is set, and
            // then in the face colour.
            if (selected && (focused || (Style() & TVS_SHOWSELALWAYS)))
                dc.FillSolidRect(&text, focused ? Look::kSelection : Look::kFace);
            dc.SetTextColor(!enabled ? Look::kGrayText : selected && focused ? Look::kSelectionText : Look::kText);
            RECT label{text.left + 2, text.top, text.right, text.bottom};
            dc.DrawText(node.text.c_str(), int(node.text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            if (selected && focused)
                Look::FocusRect(dc, text);
        }
        // Lifts the clip to the row area, because the border and the scroll bar lie outside it.
        dc.RestoreDC(-1);
        if (HasBorder())
            Look::DrawEdge(dc, client, Look::Edge::Sunken);
        if (m_bar.rect.right > m_bar.rect.left)
            m_bar.Draw(dc, enabled);
    });
}
