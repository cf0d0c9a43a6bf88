// A Windows program that does nothing: what wine's start-up alone costs, for the benchmark that
// compares the Windows build under wine with the Linux build.
int main() {
  return 0;
}
