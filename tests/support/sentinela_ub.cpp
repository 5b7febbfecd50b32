// A program with one undefined behaviour (a signed overflow) and a line
// after it. In the sanitizer build the overflow must end the program before
// that line: a fault found there fails its test instead of being printed
// into a passing test's log.

#include <climits>
#include <cstdio>

int main(int argc, char **)
{
    volatile int valor = INT_MAX;
    const int resultado = valor + argc; // argc is at least 1
    std::printf("continuou depois do erro: %d\n", resultado);
    return 0;
}
