/*
 * Declares Show; shell.cpp includes this without calling it.
 */
#pragma once
void Show();
