/*
 * Declares Quit for window.cpp and includes no header itself.
 */
#pragma once
void Quit();
