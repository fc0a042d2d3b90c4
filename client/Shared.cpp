// The client as one shared library, for the tests. Its windows and dialogs register their
// resources from inside the library; they are the program's all the same.
#include "base/Resource.h"

namespace {

void Anchor() {}

const bool marked = (AddProgramObject(reinterpret_cast<const void*>(&Anchor)), true);

}  // namespace
