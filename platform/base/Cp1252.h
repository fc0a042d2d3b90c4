// Character classes and case mapping of code page 1252, the client's 8-bit character set.
#pragma once

char Cp1252ToUpper(char ch);
char Cp1252ToLower(char ch);
bool IsCharAlpha(char ch);
bool IsCharAlphaNumeric(char ch);
bool IsCharUpper(char ch);
bool IsCharLower(char ch);
