#pragma once
// The sample user-account screens, reached from the title's debug controls:
// sign-up and log-in ("Loginsignin"), log-out ("LogOut") and the current
// user ("CurrentUser"). Each has tabs to the other two, the current-user
// line (the current-user screen shows it once, large, in its panel), and the
// back button to the home screen.
void LoginsigninLayout();
void LogOutLayout();
void CurrentUserLayout();
