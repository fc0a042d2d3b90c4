// CommandGroup: one table of built-in commands in registration order. Several commands may share
// a word; they are tried in turn until one takes the arguments.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class COutputBuffer;
class CSlashCommand;
class CVariable;

class CommandGroup {
public:
    CommandGroup();
    ~CommandGroup();
    CommandGroup(const CommandGroup&) = delete;
    CommandGroup& operator=(const CommandGroup&) = delete;

    // The group owns the command from here on.
    void Add(CSlashCommand* command);

    // The first command at or after start with this word (without regard to case), or -1.
    int Find(const CString& word, int start) const;
    BOOL Has(const CString& word) const { return Find(word, 0) != -1; }

    // 1 when the group holds the word, whether or not a command took the arguments (when none
    // did, the last one's help text is printed); 0 when it does not hold it (nothing printed).
    int Execute(const CString& word, CVariable* args, const CString& channel, const CString& nick,
                COutputBuffer* sink, CVariable* result);

    int GetCount() const { return int(m_commands.size()); }
    CSlashCommand* GetAt(int index) const;

private:
    std::vector<std::unique_ptr<CSlashCommand>> m_commands;
};
