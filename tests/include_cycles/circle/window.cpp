/*
 * Show calls Quit, so this unit needs shell.h.
 */
#include "window.h"

#include "shell.h"

void Show() { Quit(); }
