/*
 * Splits a command line in one pass from left to right, building each word a character at a time
 * while a flag tells whether blanks are inside quotes. A quote left open groups everything up to
 * the end of the text.
 */
#include "base/CommandLine.h"

#include <string>

std::vector<CString> SplitCommandLine(LPCTSTR commandLine)
{
    std::vector<CString> words;
    if (!commandLine) return words;
    const std::string text = commandLine;
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (;;) {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= n) break;
        std::string word;
        bool quoted = false;
        while (i < n && (quoted || (text[i] != ' ' && text[i] != '\t'))) {
            if (text[i] == '\\') {
                std::size_t slashes = 0;
                while (i < n && text[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && text[i] == '"') {
                    // Three backslashes and a quote give one backslash and a literal quote. After
                    // an even run the quote is left unread, and the next round treats it as
                    // grouping.
                    word.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        word += '"';
                        ++i;
                    }
                } else {
                    word.append(slashes, '\\');
                }
            } else if (text[i] == '"') {
                // The group stays open after a doubled quote: "a""b" gives a"b.
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word += text[i++];
            }
        }
        words.emplace_back(std::move(word));
    }
    return words;
}
