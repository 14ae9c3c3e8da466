# Sourced by the test scripts: processorRunsV3 is 1 when this processor has every feature of
# the x86-64-v3 level (the twins' level), else 0.
processorRunsV3=1
cpuFlags=" $(grep -m1 '^flags' /proc/cpuinfo | cut -d: -f2) "
for flag in avx avx2 bmi1 bmi2 fma f16c abm movbe xsave; do
    [[ "$cpuFlags" == *" $flag "* ]] || processorRunsV3=0
done
