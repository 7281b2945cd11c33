#pragma once

// Points TZ at the zone file the system uses (":/etc/localtime") when TZ is not set at
// all. With TZ unset the C library looks the file up again at every conversion of a
// local time, which the database driver does for every date and timestamp it reads or
// binds; with TZ set it reads the file once. A TZ already set, even empty (which means
// UTC), is left alone, and so is a system without /etc/localtime (UTC either way).
// Called first thing in main, before any thread starts.
void FixaFusoHorarioDoSistema();
