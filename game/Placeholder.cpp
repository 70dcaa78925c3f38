namespace game { void RegisterNothing() {} }
