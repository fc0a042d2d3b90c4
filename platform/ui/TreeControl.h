// The behaviour of tree windows: items by handle (stale handles find nothing), expansion,
// selection with its notifications, scrolling and drawing with buttons and lines.
#pragma once

#include "ui/Control.h"
#include "ui/FlatScrollBar.h"

#include <map>
#include <string>
#include <vector>

// Keeps the tree as nodes in a map keyed by number, linked to their parent and children by number
// too, so no link is an address. Messages enter through Proc; rows pair an id with a depth, and
// scroll positions count in rows.
struct HTREEITEM__;
struct TVITEM;

class TreeControl : public Control {
public:
    const char* ClassName() const override { return "SysTreeView32"; }
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    using Id = uintptr_t;
    struct Node {
        std::string text;
        LPARAM data = 0;
        Id parent = 0;
        std::vector<Id> children;
        bool expanded = false;
        UINT state = 0;
        int image = 0;
        int selectedImage = 0;
        int childrenFlag = 0;
    };
    struct Row {
        Id id;
        int level;
    };

    // The handle is the id itself recast as a pointer, so it must not be dereferenced; id 0 gives
    // the null handle.
    static HTREEITEM__* Handle(Id id) { return reinterpret_cast<HTREEITEM__*>(id); }
    Node* Find(HTREEITEM__* item);
    std::vector<Id>& ChildrenOf(Id parent);
    Id Insert(const void* insert);
    void Delete(Id id);
    // Selects an item (0: none) with TVN_SELCHANGING and TVN_SELCHANGED; false when refused.
    bool Select(Id id, UINT action);
    bool Expand(Id id, UINT code, bool notify);
    // Returned by value: a list taken before an insert, delete or expansion does not follow the
    // change, and its indexes may then be wrong.
    std::vector<Row> Rows() const;
    void AddRows(std::vector<Row>& rows, Id parent, int level) const;
    int RowOf(Id id) const;
    int RowHeight() const;
    RECT Area() const;
    int VisibleRows() const;
    void UpdateBar();
    void SetTop(int row);
    void EnsureVisible(Id id);
    int Indent(int level) const;
    RECT TextRect(const Row& row, int index) const;
    Id HitTest(POINT client, UINT* flags) const;
    void Fill(TVITEM& item, const Node& node, Id id) const;
    void KeyDown(UINT key);
    void OnScroll(UINT code, int position);
    LRESULT NotifyTree(UINT code, UINT action, Id oldId, Id newId);
    void Paint();

    std::map<Id, Node> m_nodes;
    std::vector<Id> m_roots;
    // Starts at 1, since 0 stands for no item.
    Id m_next = 1;
    Id m_selected = 0;
    int m_top = 0;
    int m_indent = 16;
    FlatScrollBar m_bar;
};
