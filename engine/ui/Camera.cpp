/*
 * Hands out one shared camera, built when Main() is first called.
 */
#include "platform/ui/Camera.h"

Camera& Camera::Main() {
    static Camera main;
    return main;
}
