// The access key of a label: the letter after its first single ampersand ("&&" is a plain one).
#pragma once

// The letter in upper case, or 0 when the text has none.
char MnemonicOf(const char* text);
