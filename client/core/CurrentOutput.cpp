#include "core/CurrentOutput.h"

#include "core/GlobalState.h"

namespace {

std::function<void(const CString&)>& Observer()
{
    static std::function<void(const CString&)> observer;
    return observer;
}

}  // namespace

void WriteToCurrentOutput(const CString& text)
{
    if (Observer())
        Observer()(text);
    // The text pane (COutputWnd) is not part of the client yet: until it is,
    // the line is dropped even when a pane pointer is set.
}

void SetCurrentOutputObserver(std::function<void(const CString&)> observer)
{
    Observer() = std::move(observer);
}
