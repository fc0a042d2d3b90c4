/*
 * Each line goes first to the observer, if one is set, and then to the output pane in g_state, if
 * there is one.
 */
#include "core/CurrentOutput.h"

#include "core/GlobalState.h"
#include "windows/CellText.h"
#include "windows/OutputWnd.h"

namespace {

std::function<void(const CString&)>& Observer()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::function<void(const CString&)> observer;
    return observer;
}

}  // namespace

void WriteToCurrentOutput(const CString& text)
{
    if (Observer())
        Observer()(text);
    if (g_state.currentOutput)
        g_state.currentOutput->AddText(CellText(text));
}

void WriteToCurrentOutput(const CellText& line)
{
    if (Observer())
        Observer()(line.GetPlainText());
    if (g_state.currentOutput)
        g_state.currentOutput->AddText(line);
}

void SetCurrentOutputObserver(std::function<void(const CString&)> observer)
{
    Observer() = std::move(observer);
}
