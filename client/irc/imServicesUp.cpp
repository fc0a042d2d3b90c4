/*
 * The base constructor runs first, so this type number stays.
 */
#include "irc/imServicesUp.h"

C_imServicesUp::C_imServicesUp()
{
    m_type = Type;
}
