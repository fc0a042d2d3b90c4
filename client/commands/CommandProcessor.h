// CommandProcessor: every command line of the client passes through here. It publishes the
// caller's channel and nick to scripts ("sC", "sN"), expands the variable references of typed
// lines, cuts the line into words and offers the command word to the script modules, then to
// the SC plug-ins, then to its tables of built-in commands. It never talks to the server
// itself: the commands do.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class COutputBuffer;
class CVariable;
class CommandGroup;

class CommandProcessor {
public:
    CommandProcessor();
    ~CommandProcessor();
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;

    // Runs one line that begins with the command character. A script-made line comes with the
    // nick "!script": it is not expanded and its commands see an empty nick.
    void ProcessLine(CString line, CString channel, CString nick, COutputBuffer* sink);
    // Offers a split command: word without "/", args ended by the raw text "". A word that
    // nobody takes prints "Couldn't find" once.
    void Dispatch(const CString& word, CVariable* args, const CString& channel, const CString& nick,
                  COutputBuffer* sink, CVariable* result);
    // Whether a module, a plug-in or a table knows the word.
    BOOL IsCommand(const CString& word) const;

    // The processor owns the group from here on. A bad index is reported and the group goes
    // last, so that its commands still work.
    void InsertGroup(CommandGroup* group, int index);
    int GetGroupCount() const { return int(m_groups.size()); }
    CommandGroup* GetGroup(int index) const;

    // Replaces each reference such as "%sC%" by the value of that script variable, and "%%" by
    // "%"; unknown references stay as they are. Inserted values are not expanded again.
    static void ExpandVariableReferences(CString& line);
    // The words of a line, each with the one blank that ends it (a word after two or more
    // blanks carries the extra ones in front), so that joining them gives back the line. As
    // many words as the line holds; the raw text "" after the last ends the list.
    static std::vector<CVariable> SplitWords(const CString& line);

private:
    std::vector<std::unique_ptr<CommandGroup>> m_groups;
};

// A name spliced into a command line (a channel or a nick from the server) with every "%"
// doubled, so that expansion gives the name back as it was.
CString ProtectPercents(const CString& text);

// The one processor, made at start-up; null before it and after exit.
extern CommandProcessor* g_commandProcessor;
