// A document window standing in for one of the client's kinds: it answers a
// class word and, when given one, a name of its own (as a script text window
// does); otherwise the first word of its title, as the client's windows do.
#pragma once

#include "windows/PlumWnd.h"

class ClassWordWindow : public CPlumWnd {
public:
    ClassWordWindow(const char* word, const char* name) : m_word(word), m_name(name) {}
    CString GetClassWord() const override { return m_word; }
    CString GetWindowName() const override { return m_name.IsEmpty() ? CPlumWnd::GetWindowName() : m_name; }

private:
    CString m_word;
    CString m_name;
};
