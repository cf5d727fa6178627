// IO.Morv - one-dimensional effective-stress seismic response analysis of a layered soil column.
int main() { return 0; }
