// records.cpp - Fortran-style record input and output of the engine.
