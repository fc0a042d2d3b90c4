// The table of the 110 built-in commands, added in their fixed order.
#pragma once

class CommandGroup;

void AddBuiltInCommands(CommandGroup& group);
