#ifndef LUMARET_RESOURCE_IDS_H
#define LUMARET_RESOURCE_IDS_H

/* Shared by lumaret.rc and the C++ sources, so plain macros only. */

#define IDI_LUMARET     102
#define IDI_DOCUMENT    103
#define IDB_FONT        104
#define IDB_ABOUT_LOGO  106  /* the About box picture, made by make_logo.py */

#endif
