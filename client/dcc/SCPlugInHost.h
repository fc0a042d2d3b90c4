// SCPlugInHost: the functions an SC plug-in gets in its host record, each taking the plug-in
// (the host context) first; and the values plug-ins make with CreateVariable, which alone
// may come back from Command.
#pragma once

struct SCHostRecord;
struct SCValue;
class CSCPlugIn;
class CVariable;

namespace SCPlugInHost {

void Fill(SCHostRecord& record, CSCPlugIn* plugIn);
// The value if CreateVariable made it and nobody took it yet (the caller owns it then); null
// for any other pointer, after a bug report.
CVariable* TakeCreated(SCValue* value);

}  // namespace SCPlugInHost
