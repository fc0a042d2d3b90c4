// Output sinks: commands and scripts write their lines of cell text into a
// sink that the caller chose: COutputBuffer itself swallows them,
// ob<COutputWnd> appends them to a text pane, obp<COutputBuffer> puts a fixed
// prefix in front and hands them on (made at the first line when given as a
// function: most runs write nothing). Sinks are small values made for one
// call. A pane sink made for a pane on screen writes nothing once that pane's window has
// gone (a command or script may close the window it was typed in); a prefix sink's target
// must outlive it.
#pragma once

#include "windows/CellText.h"

#include <functional>

class COutputWnd;

class COutputBuffer {
public:
    virtual ~COutputBuffer() = default;
    // The sink owns the line from here on.
    virtual void Write(CellText line);
};

template <typename T>
class ob;

template <>
class ob<COutputWnd> : public COutputBuffer {
public:
    explicit ob(COutputWnd* pane);
    void Write(CellText line) override;

private:
    COutputWnd* m_pane;
    HWND m_window;
};

template <typename T>
class obp;

template <>
class obp<COutputBuffer> : public COutputBuffer {
public:
    obp(COutputBuffer* target, CellText prefix) : m_target(target), m_prefix(std::move(prefix)) {}
    obp(COutputBuffer* target, std::function<CellText()> makePrefix)
        : m_target(target), m_makePrefix(std::move(makePrefix))
    {
    }
    void Write(CellText line) override;

private:
    COutputBuffer* m_target;
    CellText m_prefix;
    std::function<CellText()> m_makePrefix;
};
