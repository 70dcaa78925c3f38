namespace engine {

const char* Version() {
    return QUIVER_VERSION;
}

}  // namespace engine
