/*
 * Loads one script-command plug-in and runs its commands. The constructor does the whole
 * handshake: it checks the exports, passes Init an information block and the host record, then
 * checks and copies what came back. A refusal throws, so an object that exists has completed Init.
 * Afterwards Command calls the library with the caller's value and takes over the value it
 * returns, provided the host created it.
 */
#include "dcc/SCPlugIn.h"

#include "core/ReportBug.h"
#include "dcc/SCPlugInHost.h"
#include "pwSCPlugIn.h"
#include "script/Variable.h"

#include <cstring>

CSCPlugIn::CSCPlugIn(const CString& path) : CPlugIn(path)
{
    // A DCC plug-in would be handed script commands it has no use for.
    if (Export("Start") || Export("Data") || Export("Finish"))
        Refuse("It is a DCC plug-in (it exports Start, Data or Finish); install it on the DCC page instead.");
    auto init = reinterpret_cast<SCInitFunction>(Export("Init"));
    if (!init)
        Refuse("It exports no Init function.");
    SCPlugInInfo info;
    // Whatever Init leaves untouched then reads as zero or as empty text. The picture pointer is
    // set afterwards, or this would wipe it.
    std::memset(&info, 0, sizeof info);
    info.picture = m_picture.DetachBits();
    // This record is a local that ends with the constructor, so a plug-in has to copy what it
    // needs during Init.
    SCHostRecord record;
    SCPlugInHost::Fill(record, this);
    if (init(&info, &record) == 0)
        Refuse("Its Init refused this host.");
    // Checked before the count is used as an index: 17 would run past the 16 places in m_commands
    // and m_types.
    if (info.commandCount < 0 || info.commandCount > kMaxCommands) {
        CString why;
        why.Format("It names %i commands; 0 to 16 are allowed.", int(info.commandCount));
        Refuse(why);
    }
    m_name = Field(info.name, sizeof info.name, "name");
    m_author = Field(info.author, sizeof info.author, "author");
    m_copyright = Field(info.copyright, sizeof info.copyright, "copyright line");
    m_commandCount = int(info.commandCount);
    for (int i = 0; i < m_commandCount; ++i) {
        m_commands[i] = Field(info.commands[i], sizeof info.commands[i], "command name");
        m_types[i] = Field(info.types[i], sizeof info.types[i], "parameter type");
    }
}

CSCPlugIn::~CSCPlugIn() = default;

bool CSCPlugIn::HasCommand(const CString& name) const
{
    for (int i = 0; i < m_commandCount; ++i) {
        if (m_commands[i].CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

CString CSCPlugIn::GetParameterTypes(const CString& name) const
{
    for (int i = 0; i < m_commandCount; ++i) {
        if (m_commands[i].CompareNoCase(name) == 0)
            return m_types[i];
    }
    ReportBug("SCPlugIn", __LINE__);
    return "";
}

int CSCPlugIn::Command(const CString& name, CVariable* parameters, CVariable* result)
{
    if (!HasCommand(name))
        return 0;
    auto command = reinterpret_cast<SCCommandFunction>(Export("Command"));
    // Without the export nothing runs and result stays as it was, but the word still counts as
    // handled.
    if (!command)
        return 1;
    // Stays in scope until the return, covering both the call and the handling of its value.
    const Call call(*this);
    SCValue* returned = command(name.c_str(), reinterpret_cast<SCValue*>(parameters));
    if (returned) {
        // Only a value the host made may come back; anything else is left alone.
        if (CVariable* value = SCPlugInHost::TakeCreated(returned)) {
            // A caller may pass null to ignore the value, which is still deleted because
            // TakeCreated handed over ownership.
            if (result)
                *result = *value;
            delete value;
        }
    }
    return 1;
}
