/*
 * Includes window.h while window.cpp includes shell.h, which closes the circle.
 */
#include "shell.h"

#include "window.h"

void Quit() {}
