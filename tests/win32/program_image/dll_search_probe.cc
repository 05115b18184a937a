// A DLL that lies beside the test programs, where a planted DLL would lie
// beside the setup program: dll_search_test must not load it by name once
// the search is restricted.
extern "C" __declspec(dllexport) int brisolanProbe() { return 42; }
