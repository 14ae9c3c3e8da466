# Time to depth with one and with two threads, for bench/parallelSpeed.sh and
# bench/parallelSpeedPeer.sh. Input lines: THREADS POSITION MILLISECONDS, one per run.
# Prints the median per position and thread count, the ratio, and the geometric means.
# Variables: runs (runs per position), label (put before the summary lines).
{ key = $1 " " $2; times[key, ++count[key]] = $3; positions[$2] = 1 }
function median(key,   n) {
    n = count[key]
    return n % 2 ? times[key, (n + 1) / 2] : (times[key, n / 2] + times[key, n / 2 + 1]) / 2
}
END {
    printf "%-9s %10s %10s %7s\n", "position", "1 thread", "2 threads", "ratio"
    for (p = 1; p in positions; ++p) {
        one = median("1 " p); two = median("2 " p)
        if (one < 1) one = 1
        if (two < 1) two = 1
        ratio = one / two
        printf "%-9d %8d ms %8d ms %7.2f\n", p, one, two, ratio
        logSum += log(ratio); ++counted
        if (one >= 400) { longLogSum += log(ratio); ++longCounted }
    }
    printf "%sgeometric mean of the ratios over %d positions (%d runs each): %.2f\n", label, counted, runs, exp(logSum / counted)
    # Searches of a few milliseconds measure the start of the helpers more than their help.
    if (longCounted > 0)
        printf "%sover the %d positions of at least 400 ms with one thread: %.2f\n", label, longCounted, exp(longLogSum / longCounted)
}
