#include "schemes/SchemeCommand.h"

#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"

CSchemeCommand::CSchemeCommand(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeAction(name, scheme)
{
    if (length == 0 || data[length - 1] != 0)
        SchemeEntryReader::Corrupt();
    m_command = SchemeEntryReader(data, length).String();
}

CSchemeCommand::CSchemeCommand(const CSchemeCommand& item, CScheme* scheme)
    : CSchemeAction(item.m_name, scheme), m_command(item.m_command)
{
}

CSchemeCommand::CSchemeCommand(const CString& name, CScheme* scheme) : CSchemeAction(name, scheme) {}

void CSchemeCommand::Write(SchemeFileWriter& file) const
{
    SchemeEntryWriter out;
    out.String(m_command);
    out.WriteTo(file, m_name, "COMMAND");
}

CSchemeItem* CSchemeCommand::Copy(CScheme* scheme) const
{
    return new CSchemeCommand(*this, scheme);
}

void CSchemeCommand::Run(COutputWnd*) const
{
    // Command lines run through the command processor, which the client does
    // not have yet; until then a click on a command hot spot does nothing.
}
