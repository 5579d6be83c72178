// The module is built without exception handling, which WebAssembly lacks
// here: a throw in the history's code is a broken precondition (a record
// index out of range, a negative date), so it stops the call with a trap,
// which the page receives as a WebAssembly.RuntimeError.

#include <cstddef>

extern "C" {

void* __cxa_allocate_exception(std::size_t /*size*/)
{
    __builtin_trap();
}

void __cxa_throw(void* /*exception*/, void* /*type*/, void (* /*destructor*/)(void*))
{
    __builtin_trap();
}

}  // extern "C"
