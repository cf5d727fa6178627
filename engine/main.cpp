// IO.Morv - one-dimensional effective-stress seismic response analysis of a layered soil column.
// Works in the current folder; exit code 0 after a normal end, 1 after an error or a stop, whose
// reason goes to standard error.
#include <iostream>

#include "mainpgm.h"

int main() { return morv::runEngine(".", std::cout, std::cerr); }
