#ifndef LUMARET_VERSION_H
#define LUMARET_VERSION_H

/* The one place the version is written: the resource script, the About box
   and scripts/package (which reads LUMARET_VERSION_TEXT) take it from here.
   Plain macros only, as the resource compiler reads this file too. */

#define LUMARET_VERSION_NUMBERS 1,0,0,4
#define LUMARET_VERSION_TEXT    "1.0.0.4a"

#endif
