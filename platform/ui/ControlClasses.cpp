// The control classes a window can be made of, by class name.
#include "ui/ButtonControl.h"
#include "ui/ComboBoxControl.h"
#include "ui/EditControl.h"
#include "ui/ListBoxControl.h"
#include "ui/ProgressControl.h"
#include "ui/ScrollBarControl.h"
#include "ui/SliderControl.h"
#include "ui/StaticControl.h"
#include "ui/TabControl.h"
#include "ui/TreeControl.h"

#include <strings.h>

// Gives a bare object with neither window nor font; CallControl fills in both before passing it a
// message. A null result is not stored there, so a window of an unknown class comes back here with
// its next message and goes to DefWindowProc each time.
std::shared_ptr<Control> MakeControl(const char* className)
{
    if (!className)
        return nullptr;
    // A new kind of control needs its own test below, or its windows get default handling alone.
    auto is = [&](const char* name) { return strcasecmp(className, name) == 0; };
    if (is("Button"))
        return std::make_shared<ButtonControl>();
    if (is("Edit"))
        return std::make_shared<EditControl>();
    if (is("Static"))
        return std::make_shared<StaticControl>();
    if (is("ListBox"))
        return std::make_shared<ListBoxControl>();
    if (is("ComboBox"))
        return std::make_shared<ComboBoxControl>();
    if (is("ScrollBar"))
        return std::make_shared<ScrollBarControl>();
    if (is("msctls_progress32"))
        return std::make_shared<ProgressControl>();
    if (is("msctls_trackbar32"))
        return std::make_shared<SliderControl>();
    if (is("SysTabControl32"))
        return std::make_shared<TabControl>();
    if (is("SysTreeView32"))
        return std::make_shared<TreeControl>();
    return nullptr;
}
