// Keeps the test-support library non-empty before any shared fixture exists.
namespace fp::test {
int SupportAnchor() { return 0; }
}  // namespace fp::test
