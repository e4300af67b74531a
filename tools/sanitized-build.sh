# Sourced by tools/test.sh and tools/fuzz.sh: the one sanitized build
# (clang, AddressSanitizer and UndefinedBehaviorSanitizer) that the test
# suite runs in and the fuzz targets link, so that each script configures the
# folder as the other does and finds what the other compiled.
# Sanitized builds check behaviour, not speed: light optimisation keeps the
# build short, and benchmarks are left out.
sanitized_build=build/test-asan
sanitized_options=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
  -DKORVANE_SANITIZE=ON -DKORVANE_FUZZ=ON -DKORVANE_BENCHMARKS=OFF)
