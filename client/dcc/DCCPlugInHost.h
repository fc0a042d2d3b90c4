// DCCPlugInHost: the functions a DCC plug-in gets in its host record, each taking the plug-in
// (the host context) first; those about a transfer do nothing when the plug-in has no window
// for that handle.
#pragma once

struct DCCHostRecord;
class CDCCPlugIn;

namespace DCCPlugInHost {

void Fill(DCCHostRecord& record, CDCCPlugIn* plugIn);

}  // namespace DCCPlugInHost
