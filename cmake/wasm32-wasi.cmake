# Builds for WebAssembly (wasm32-wasi) with Debian's clang-14, lld-14,
# wasi-libc and libc++ for wasm32 (scripts/setup installs them), whose
# headers and libraries lie under /usr.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# The compiler check makes a library: a program would need a main.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
