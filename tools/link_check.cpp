// A program that does nothing: linked with one library taken whole, it shows that the
// library needs no folder beyond the ones it links.
int main() { return 0; }
