// Windows for tests that record the messages they get, in one log shared by all of them, so
// that a test can check what reached which window in which order.
//
//     MessageLog log({WM_LBUTTONDOWN, WM_SETFOCUS});
//     RecordingWnd a(log, "a");
//     ... input ...
//     EXPECT_EQ(log.Names(), (std::vector<std::string>{"a WM_LBUTTONDOWN"}));
#pragma once

#include "Framework.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

struct LoggedMessage {
    std::string window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageLog {
public:
    // Only these messages are kept.
    explicit MessageLog(std::set<UINT> wanted) : m_wanted(std::move(wanted)) {}

    void Add(const std::string& window, UINT message, WPARAM wParam, LPARAM lParam);
    void Clear() { m_entries.clear(); }
    const std::vector<LoggedMessage>& Entries() const { return m_entries; }
    // "window MESSAGE" for each entry, with the message's name where it has one.
    std::vector<std::string> Names() const;
    // The entries of one message.
    std::vector<LoggedMessage> Of(UINT message) const;

    static std::string MessageName(UINT message);

private:
    std::set<UINT> m_wanted;
    std::vector<LoggedMessage> m_entries;
};

class RecordingWnd : public CWnd {
public:
    RecordingWnd(MessageLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    BOOL CreateTop(const RECT& rect, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, DWORD exStyle = 0);
    BOOL CreateChild(CWnd* parent, const RECT& rect, UINT id = 1, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0);
    // The point of the window's client area on the screen.
    POINT Screen(int x, int y) const;

    const std::string& Name() const { return m_name; }

    // Runs before the default handling; returning true handles the message with `result`.
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)> handler;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    MessageLog& m_log;
    std::string m_name;
};
