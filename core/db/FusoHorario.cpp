#include "FusoHorario.h"

#include <cstdlib>
#include <unistd.h>

void FixaFusoHorarioDoSistema()
{
    if (std::getenv("TZ") != nullptr)
        return;
    // Qt takes ":/etc/localtime" for the system zone as well and finds its name through
    // the link, so QTimeZone::systemTimeZone() is unchanged.
    if (::access("/etc/localtime", R_OK) == 0)
        ::setenv("TZ", ":/etc/localtime", 0);
}
