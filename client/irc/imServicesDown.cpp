/*
 * Sets its own type number after the base constructor has run.
 */
#include "irc/imServicesDown.h"

C_imServicesDown::C_imServicesDown()
{
    m_type = Type;
}
