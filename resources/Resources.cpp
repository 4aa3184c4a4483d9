// The resources are attached to this library by CMake; it has no code of its own.
namespace nvl_resources_anchor {}
