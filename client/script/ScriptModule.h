// ScriptModule: the unit in which scripts are installed, saved and shared - a
// named bundle of functions, variable tables, menu items and reactions, kept
// in one module file.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "script/ScriptFunction.h"
#include "script/VariableDefinitions.h"

#include <memory>
#include <vector>

class CComboBox;
class CFile;
class CListBox;
class COutputBuffer;
class CVariable;
class RawBitmap;

class ScriptModule {
public:
    // One saved popup-menu item: caption, function (or "/" command line),
    // confirmation flag and the number of the user menu that holds it.
    struct MenuItem {
        CString name;
        CString function;
        int confirm = 0;
        int which = 0;
        bool operator==(const MenuItem&) const = default;
    };

    // The texts of the module file that carry a length of their own.
    static constexpr int kTextField = 100;

    // A new module "User" with a fresh random id.
    ScriptModule();
    ~ScriptModule();
    ScriptModule(const ScriptModule&) = delete;
    ScriptModule& operator=(const ScriptModule&) = delete;

    unsigned int GetId() const { return m_id; }
    const CString& GetName() const { return m_name; }
    const CString& GetAuthor() const { return m_author; }
    const CString& GetCopyright() const { return m_copyright; }
    void SetName(const CString& text);
    void SetAuthor(const CString& text);
    void SetCopyright(const CString& text);
    // The 48 x 48 picture, or null.
    const RawBitmap* GetIcon() const { return m_icon.get(); }
    void SetIcon(std::unique_ptr<RawBitmap> icon);

    VariableDefinitions* GetModuleVariables() { return &m_moduleVariables; }
    VariableDefinitions* GetGlobalVariables() { return &m_globalVariables; }
    // The id for a new module-wide or global variable: one above every id
    // the two tables hold and every id handed out before, so compiled code
    // never finds another variable under an old id.
    int NextVariableId();

    int GetFunctionCount() const { return int(m_functions.size()); }
    // Exactly that name (case-sensitive), or -1.
    int FindFunction(const CString& name) const;
    // Null for a negative index; past the end is a bug report and null.
    ScriptFunction* GetFunction(int index);
    ScriptFunction* AddFunction(const CString& name);
    // A function that is running (or waits in a box) is only freed once no
    // script runs any more.
    void RemoveFunction(int index);
    // Runs the first function whose name matches without regard to case;
    // false when there is none.
    bool CallFunctionByName(const CString& name, CVariable* arguments, const CString& channel, const CString& nick,
                            COutputBuffer* output, CVariable* result);

    // The saved reactions, each in its text form, kept as they were read.
    const std::vector<CString>& GetReactions() const { return m_reactions; }
    const std::vector<MenuItem>& GetMenuItems() const { return m_menuItems; }
    const std::vector<int>& GetExtraListA() const { return m_extraListA; }
    const std::vector<int>& GetExtraListB() const { return m_extraListB; }

    // Puts the saved menu items into the user menus: an item of the same
    // caption is taken over, otherwise one is appended (always for a
    // separator); either way it belongs to this module from then on.
    void Activate();
    // Takes the user menus' items that belong to this module back as the
    // saved ones.
    void CaptureMenus();
    void CaptureReactions();

    // Function names, in order.
    void FillComboBox(CComboBox& combo) const;
    void FillListBox(CListBox& list) const;

    BOOL IsFixed() const { return m_fixed != 0; }
    void SetFixed(int fixed) { m_fixed = fixed; }
    BOOL IsChanged() const;
    void MarkChanged() { m_changed = 1; }

    // The module file. Read takes all or nothing: any damage throws its
    // message as a CString and leaves this module as it was. Both 1.0 and 1.1
    // files are read; Write always writes 1.0 and clears the changed flags.
    void Read(CFile& file);
    void Write(CFile& file);

private:
    // Module ids 0 to 2 name the places of local, module-wide and system
    // variables, so a module never has one of them.
    static unsigned int NewId();
    void Adopt(ScriptModule& other);

    unsigned int m_id;
    CString m_name;
    CString m_author;
    CString m_copyright;
    std::unique_ptr<RawBitmap> m_icon;
    VariableDefinitions m_moduleVariables;
    VariableDefinitions m_globalVariables;
    // Owned one by one: a running function stays where it is while others are added.
    std::vector<std::unique_ptr<ScriptFunction>> m_functions;
    std::vector<CString> m_reactions;
    std::vector<MenuItem> m_menuItems;
    std::vector<int> m_extraListA;
    std::vector<int> m_extraListB;
    int m_fixed = 0;
    int m_changed = 1;
    int m_variableCounter = 0;
};
