// What a script needs of the client around it, set up as start-up sets it: the command
// processor with the built-in commands, the system variables and the tokeniser's question
// whether a word is a command. All of it is undone when the object goes.
#pragma once

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "script/SystemVariables.h"
#include "script/Tokeniser.h"

#include <memory>

class ScriptCommands {
public:
    // The group may already hold commands of the test's own, tried before the built-in ones.
    explicit ScriptCommands(CommandGroup* group = new CommandGroup)
    {
        AddBuiltInCommands(*group);
        g_commandProcessor = new CommandProcessor;
        g_commandProcessor->InsertGroup(group, 0);
        if (!g_systemVariables) {
            m_system = std::make_unique<SystemVariables>();
            g_systemVariables = m_system.get();
        }
        g_isCommandWord = [](const CString& word) { return g_commandProcessor->IsCommand(word) != FALSE; };
    }
    ~ScriptCommands()
    {
        g_isCommandWord = nullptr;
        if (m_system) {
            g_systemVariables = nullptr;
            m_system.reset();
        }
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
    }
    ScriptCommands(const ScriptCommands&) = delete;
    ScriptCommands& operator=(const ScriptCommands&) = delete;

private:
    std::unique_ptr<SystemVariables> m_system;
};
