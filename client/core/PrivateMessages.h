// The client's private window messages. Everything that concerns the server
// goes to the hidden network window; subscribers receive UM_IrcNotify.
#pragma once

#define UM_IrcNotify 0x9000
#define UM_Connect 0x9001
#define UM_AddNotifyRequest 0x9002
#define UM_RemoveNotifyRequest 0x9003
#define UM_RemoveWindowRequests 0x9004
#define UM_SendLine 0x9005
#define UM_DispatchMessage 0x9006
#define UM_SetMainWindow 0x9007
#define UM_ResetSocket 0x9008
#define UM_ReceivedLine 0x9009
#define UM_UpdateCheck 0x9100
// Posted by the main frame to itself: show the boxes that server lines asked for.
#define UM_ShowBoxes 0x9101
